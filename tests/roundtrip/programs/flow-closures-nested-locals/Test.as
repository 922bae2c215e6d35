// Closures nested two and three deep that read and write the locals and parameters of the functions around them.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var tag:String = "T";

        public function Test() {
            var counter:Object = makeCounter(5);
            counter.up(); counter.up(); counter.down();
            trace("counter " + counter.get());
            var adder:Function = curry(2);
            trace("curry " + adder(3)(4) + " " + adder(10)(-1));
            var acc:Function = accumulate();
            acc(1); acc(2);
            trace("acc " + acc(3) + " " + acc(0));
            var msg:String = "outer";
            var wrap:Function = function(s:String):String {
                var inner:String = s + "-" + msg;
                var deeper:Function = function():String {
                    msg = "changed";
                    return inner + "-" + tag;
                };
                return deeper();
            };
            trace(wrap("x") + " " + msg + " " + wrap("y"));
            trace("fib " + memoFib()(20));
        }

        private function makeCounter(start:int):Object {
            var value:int = start;
            return {
                up: function():void { value++; },
                down: function():void { value -= 2; },
                get: function():int { return value; }
            };
        }

        private function curry(a:int):Function {
            return function(b:int):Function {
                return function(c:int):int {
                    return a * 100 + b * 10 + c;
                };
            };
        }

        private function accumulate():Function {
            var sum:Number = 0;
            var calls:uint = 0;
            return function(v:Number):String {
                calls++;
                sum += v;
                return sum + "@" + calls;
            };
        }

        private function memoFib():Function {
            var memo:Object = {};
            var fib:Function = function(n:int):Number {
                if (n < 2) return n;
                if (memo[n] != undefined) return memo[n];
                var r:Number = fib(n - 1) + fib(n - 2);
                memo[n] = r;
                return r;
            };
            return fib;
        }
    }
}
