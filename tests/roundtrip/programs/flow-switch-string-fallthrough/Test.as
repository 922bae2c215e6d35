// string switches with fall-through and shared labels, a default in the middle that returns, a case that only breaks, and a switch in a do-while whose case continues.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var words:Array = ["red", "green", "blue", "cyan", "", "black", "white"];
            for each (var w:String in words) {
                trace(w + ": " + mix(w) + " " + kind(w) + " " + quiet(w));
            }
            var n:int = 1;
            var path:String = "";
            do {
                switch (n % 5) {
                    case 1:
                        n += 2;
                        path += "a";
                        continue;
                    case 3:
                        path += "b";
                    case 4:
                        n *= 2;
                        break;
                    default:
                        n += 1;
                }
                path += ".";
            } while (n < 40);
            trace("path " + path + " " + n);
        }

        private function mix(w:String):String {
            var out:String = "[";
            switch (w) {
                case "red":
                    out += "R";
                case "green":
                case "blue":
                    out += "G";
                    break;
                case "cyan":
                    out += "C";
                default:
                    out += "?";
            }
            return out + "]";
        }

        private function kind(w:String):String {
            switch (w) {
                case "black":
                    return "dark";
                default:
                    return "plain";
                case "white":
                case "":
                    return "light";
            }
        }

        private function quiet(w:String):int {
            var score:int = 0;
            switch (w.length) {
                case 0:
                    break;
                case 3:
                    score = 3;
                    break;
                case 4:
                case 5:
                    score = w.charCodeAt(0);
            }
            return score;
        }
    }
}
