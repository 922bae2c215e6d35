// The conditional operator used as a value: nested, in arguments, returns, assignments to members, indexes and string building.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var mode:String;
        private static var level:int = 2;

        public function Test() {
            for (var i:int = -1; i <= 3; i++) {
                var sign:String = i < 0 ? "neg" : i == 0 ? "zero" : i % 2 ? "odd" : "even";
                trace(i, sign, describe(i), i > 1 ? i * 10 : -i);
            }
            mode = level > 1 ? "expert" : "novice";
            this.mode = this.mode == "expert" ? mode.toUpperCase() : mode;
            trace("member", mode);
            var arr:Array = [1, 2, 3];
            var flag:Boolean = true;
            arr[flag ? 0 : 2] = flag ? "first" : "last";
            trace("index and value", arr);
            var target:Array = flag ? arr : null;
            (flag ? arr : target).push(level > 5 ? "big" : "small");
            trace("as object", arr, target.length);
            var n:Number = flag ? 1.5 : 2;
            var m:int = !flag ? 1.5 : 2;
            var u:* = flag ? null : 3;
            trace("mixed types", n, m, u, typeof (flag ? 1 : "a"));
            var label:String = "items: " + (arr.length > 3 ? "many" : "few") + "!";
            trace("in concat", label, "x" + (level ? "y" : "z"));
            var f:Function = level > 1 ? Math.max : Math.min;
            trace("function choice", f(3, 9), (level < 1 ? Math.max : Math.min)(3, 9));
            var counts:Object = {a: 0, b: 0};
            for (var k:int = 0; k < 5; k++) {
                counts[k % 3 == 0 ? "a" : "b"] += k > 2 ? 2 : 1;
            }
            trace("in loop", counts.a, counts.b);
            var side:int = 0;
            var picked:int = side++ > 0 ? bump() : bump() + 100;
            trace("only one side runs", picked, side, level);
            trace("in call", Math.abs(level > 0 ? -level : level), String(level == 3 ? null : undefined));
        }

        private function describe(v:int):String {
            return v > 0 ? (v > 2 ? "large" : "small") : "none";
        }

        private function bump():int {
            return ++level;
        }
    }
}
