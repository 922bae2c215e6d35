// Default parameter values of every constant kind (numbers, strings, null, booleans, NaN, constants), with some or all arguments passed.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public static const LIMIT:int = 3;

        public function Test() {
            trace("numbers", nums(), nums(1), nums(1, 2), nums(1, 2, 3.5));
            trace("strings", strs(), strs("A"), strs("A", null));
            trace("special", special(), special(1), special(1, "x", false, 2));
            trace("negative and hex", signed(), signed(5, 6));
            trace("const default", limited(), limited(10));
            trace("untyped", untyped(), untyped(0), untyped(null, []));
            var p:Pt = new Pt();
            var q:Pt = new Pt(4);
            var r:Pt = new Pt(4, -2);
            trace("constructor", p, q, r);
            trace("static", Pt.make(), Pt.make(9));
            var f:Function = function(a:int, b:String = "def", c:Number = 0.5):String {
                return a + b + c;
            };
            trace("closure", f(1), f(2, "x"), f(3, "y", 7), f.length);
            var results:Array = [];
            for (var i:int = 0; i < 3; i++) {
                results.push(i % 2 ? strs() : strs(String(i)));
            }
            trace("in loop", results.join(" "));
            trace("explicit undefined", nums(undefined), strs(undefined, undefined));
        }

        private function nums(a:int = 10, b:uint = 4294967295, c:Number = 0.25):String {
            return a + "|" + b + "|" + c;
        }

        private function strs(s:String = "dflt", t:String = "two \"q\"\t"):String {
            return s + "+" + t;
        }

        private function special(a:Number = NaN, b:String = null, c:Boolean = true, d:* = undefined):String {
            return a + "," + b + "," + c + "," + d;
        }

        private function signed(x:int = -7, y:int = 0xFF):int {
            return x * y;
        }

        private function limited(n:int = LIMIT):int {
            return n * 2;
        }

        private function untyped(a:* = 5, b:Object = null):String {
            return a + "/" + b;
        }
    }
}

class Pt {
    private var x:int, y:int;
    public function Pt(x:int = 1, y:int = 2) { this.x = x; this.y = y; }
    public static function make(v:Number = -1.5e300):String { return "make " + v; }
    public function toString():String { return x + ";" + y; }
}
