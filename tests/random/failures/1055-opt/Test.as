// random program, seed 1055 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 53;
            var i11:int = (-2);
            var s14:String = "xy";
            var b16:Boolean = false;
            trace("@5", h0(s14, (b16) && (i11 == 7)));
            trace("end");
        }

        private function h0(p0:String, p1:Boolean):int {
            var fuel:int = 14;
            var i3:int = 5;
            var f8:Function = function(x9:int):int { return x9 + i3 * 2; };
            if (!(p1)) return (i3 * --i3);
            return i3;
        }
    }
}
