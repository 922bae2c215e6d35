// random program, seed 1001 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 36;
            trace("end");
        }
    }
}
