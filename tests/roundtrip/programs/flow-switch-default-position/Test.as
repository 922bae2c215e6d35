// switch statements whose default clause comes first, in the middle, or last, with and without fall-through into it.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            for (var i:int = -1; i <= 4; i++) {
                trace(i + " " + defFirst(i) + " " + defMiddle(i) + " " + defLast(i) + " " + defFallIn(i));
            }
            var u:uint = 7;
            var tag:String;
            switch (u & 3) {
                default:
                    tag = "other";
                    break;
                case 3:
                    tag = "three";
            }
            trace("u&3 " + tag);
        }

        private function defFirst(n:int):String {
            var r:String = "";
            switch (n) {
                default:
                    r = "D";
                    break;
                case 1:
                    r = "one";
                    break;
                case 2:
                    r = "two";
                    break;
            }
            return r;
        }

        private function defMiddle(n:int):String {
            var r:String = "";
            switch (n) {
                case 0:
                    r += "zero";
                    break;
                default:
                    r += "D";
                case 3:
                    r += "three";
                    break;
                case 4:
                    r += "four";
            }
            return r;
        }

        private function defLast(n:int):String {
            switch (n) {
                case 2:
                case 3:
                    return "mid";
                case -1:
                    return "neg";
                default:
                    return "D";
            }
        }

        private function defFallIn(n:int):String {
            var r:String = "<";
            switch (n) {
                case 4:
                    r += "4";
                default:
                    r += "d";
                case 1:
                    r += "1";
            }
            return r + ">";
        }
    }
}
