// random program, seed 1119 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 57;
            var i7:int = 5;
            var a13:Array = [5, 7];
            while (i7 > 3) {
                if (!(fuel-- > 0)) break;
                try {
                } catch (e16:TypeError) {
                } catch (e17:*) {
                } finally {
                }
            }
            L18: for each (var v19:* in a13) {
                if (fuel-- <= 0) break;
            }
            trace("end");
        }
    }
}
