// random program, seed 1001 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 36;
            var i9:int = 8;
            var o16:Object = {x: 2, y: "b2"};
            try {
            } catch (e21:RangeError) {
            } catch (e22:Error) {
                o16.x = i9;
            }
            do {
                if (fuel-- <= 0) break;
            } while (i9-- > 1);
            trace("@14", i9);
            trace("end");
        }
    }
}
