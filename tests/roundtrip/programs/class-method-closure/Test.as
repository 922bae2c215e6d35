// Methods taken as values keep their `this` when stored, passed, called through call/apply and used as Array callbacks.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var prefix:String = "T";
        private var hits:int = 0;

        public function Test() {
            var c1:Counter = new Counter("a", 1);
            var c2:Counter = new Counter("b", 10);
            var f:Function = c1.add;
            f(5);
            f(5);
            trace("stored", c1.total, c2.total);
            var other:Object = {total: -100};
            f.call(other, 1);
            f.apply(c2, [2]);
            trace("call/apply keep this", c1.total, c2.total, other.total);
            var handlers:Array = [c1.add, c2.add, c1.add];
            for (var i:int = 0; i < handlers.length; i++) {
                handlers[i](i);
            }
            trace("from array", c1.total, c2.total);
            trace("equal closures", c1.add == f, c1.add == c2.add);
            run(c2.report);
            var mapped:Array = [1, 2, 3].map(c1.scale);
            trace("map", mapped.join(","));
            trace("filter", [4, 15, 30, 2].filter(keep).join(","), hits);
            var mine:Function = label;
            trace("own method", mine("x"), mine.length);
            var inner:Function = function (s:String):String {
                return prefix + "/" + s;
            };
            prefix = "U";
            trace("inner closure", inner("y"), run(inner));
        }

        private function keep(v:int, index:int, arr:Array):Boolean {
            hits++;
            return v > hits * 3;
        }

        private function label(s:String):String {
            return prefix + ":" + s + ":" + hits;
        }

        private function run(cb:Function):String {
            var r:String = String(cb("run"));
            trace("run got", r);
            return r;
        }
    }
}

class Counter {
    public var total:int;
    private var name:String;

    public function Counter(name:String, start:int) {
        this.name = name;
        total = start;
    }

    public function add(n:int):void {
        total += n;
    }

    public function report(tag:String):String {
        return name + "=" + total + "@" + tag;
    }

    public function scale(v:Number, i:int, a:Array):Number {
        return v * total + i;
    }
}
