// The arguments object (length, indexing, callee, writes) and rest parameters, passed on with apply and spread by hand.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            trace("count", count(), count(1), count(1, "two", null, undefined));
            trace("sum rest", sum(), sum(1, 2, 3), sum.apply(null, [10, 20]), sum.call(null, 4, 5));
            trace("fixed and rest", label("x"), label("y", 1), label("z", 1, 2, 3));
            trace("forward", forward("a", "b", "c"));
            trace("args object", useArgs(5, 6, 7));
            trace("args write", rewrite(1, 2));
            var fact:Function = function(n:int):int {
                return n <= 1 ? 1 : n * arguments.callee(n - 1);
            };
            trace("callee", fact(5), fact(1));
            var collected:Array = gather.apply(this, ["p", 2, true]);
            trace("rest is array", collected is Array, collected.length, collected.join("|"));
            trace("rest types", kinds(1, "s", false, null, [], {}));
            var nested:Function = function(...items):String {
                var inner:Function = function():int { return items.length; };
                items.push("added");
                return items.join(",") + "/" + inner();
            };
            trace("closure over rest", nested(1, 2), nested());
            trace("max of rest", biggest(3, 9, -1, 4), biggest());
        }

        private function count(...values):int {
            return values.length;
        }

        private function sum(...nums):Number {
            var total:Number = 0;
            for (var i:int = 0; i < nums.length; i++) total += nums[i];
            return total;
        }

        private function label(name:String, ...rest):String {
            return name + rest.length + (rest.length ? "[" + rest.join(",") + "]" : "");
        }

        private function forward(...rest):String {
            rest.unshift(">");
            return label.apply(this, rest) + " " + sum.apply(null, rest.slice(1).map(function(s:String, i:int, a:Array):int { return s.charCodeAt(0); }));
        }

        private function useArgs(a:int, b:int, c:int):String {
            var parts:Array = [];
            for (var i:int = arguments.length - 1; i >= 0; i--) parts.push(arguments[i]);
            return arguments.length + ":" + parts.join("") + ":" + (arguments[0] + arguments[2]);
        }

        private function rewrite(a:int, b:int):String {
            arguments[0] = 100;
            a = a + 1;
            return a + "," + arguments[0] + "," + arguments.length;
        }

        private function gather(...all):Array {
            return all;
        }

        private function kinds(...xs):String {
            var r:Array = [];
            for each (var x:* in xs) r.push(typeof x);
            return r.join(" ");
        }

        private function biggest(...xs):* {
            return xs.length == 0 ? undefined : Math.max.apply(null, xs);
        }
    }
}
