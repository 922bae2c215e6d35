// Comma expressions in for headers and values, void as a value, and grouped expressions whose earlier parts have side effects.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var log:Array = [];

        public function Test() {
            var pairs:Array = [];
            for (var i:int = 0, j:int = 10; i < j; i += 3, j -= 2) {
                pairs.push(i + ":" + j);
            }
            trace("for commas", pairs.join(" "), i, j);
            var a:int, b:int;
            var last:int = (a = 2, b = a * 3, a + b);
            trace("comma value", a, b, last);
            var picked:String = (note("one"), note("two"), "three");
            trace("comma calls", picked, log.join(","));
            var v:* = void 0;
            var w:* = void note("four");
            trace("void", v, w, typeof void 0, void 0 == null, void 0 === undefined, log.length);
            var obj:Object = {};
            trace("void member", obj.x === void 0, (void 0) == obj.y);
            var k:int = 0;
            var text:String = "";
            while ((k++, text.length < 4)) {
                text += k;
            }
            trace("while comma", text, k);
            var x:int = 1, y:int = 2, z:int = 3;
            x = (y++, z++, y + z);
            trace("after", x, y, z);
            var arr:Array = [(1, 2), (note("five"), 3)];
            trace("in literal", arr, log.length);
            var p:int = 0;
            for (p = 0, k = 100; p < 3; p++, k--) {}
            trace("empty loop body", p, k);
            trace("in call", Math.max((p = 5, p + 1), 2), p);
        }

        private function note(s:String):String {
            log.push(s);
            return s.toUpperCase();
        }
    }
}
