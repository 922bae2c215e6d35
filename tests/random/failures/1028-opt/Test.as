// random program, seed 1028 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 48;
            var i15:int = (-3);
            var i16:int = 0;
            var f26:Function = function(x27:int):int { i16 += x27; return i16 - i15; };
            L28: do {
                if (--i16 <= 1) continue;
            } while (fuel-- > 0 && (++i16 < 10));
            trace("end");
        }
    }
}
