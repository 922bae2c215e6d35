// random program, seed 1063 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 38;
            trace("end");
        }

        private function h0(p0:String, p1:int):String {
            var fuel:int = 13;
            var i3:int = (-1);
            while ((p0.length > i3 ? i3 : p0.length) < (i3 + 4)) {
                if (--fuel < 0) break;
                try {
                } catch (e7:Error) {
                } finally {
                }
            }
            return "b2";
        }
    }
}
