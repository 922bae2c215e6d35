// random program, seed 1019 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 51;
            var s15:String = "xy";
            switch (s15) {
                case "b":
                case "xy":
                default:
                case "b2":
            }
            trace("end");
        }
    }
}
