// random program, seed 1060 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 31;
            var i6:int = (-2);
            var s8:String = "Q";
            var f12:Function = function(x13:int):int { return x13 + i6 * 2; };
            for (var k14:int = 4; k14-- > 0; ) {
                if (fuel-- <= 0) break;
                trace("@6", s8);
            }
            trace("end");
        }
    }
}
