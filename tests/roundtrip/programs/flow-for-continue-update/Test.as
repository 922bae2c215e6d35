// for loops whose continue must still run the update: continue under nested ifs, inside a
// switch in the body, with an update of two parts; and statements in while tests (comma, calls).
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var calls:int = 0;

        public function Test() {
            var kept:Array = [];
            for (var i:int = 0; i < 12; i++) {
                if (i % 2 == 0) {
                    if (i % 4 == 0) continue;
                    kept.push("e" + i);
                }
                kept.push(i);
            }
            trace("nested ifs " + kept.join(","));
            var words:Array = ["a", "skip", "b", "stop", "c"];
            var out:String = "";
            for (var w:int = 0; w < words.length; w++) {
                switch (words[w]) {
                    case "skip":
                        continue;
                    case "stop":
                        out += "|";
                        break;
                    default:
                        out += words[w];
                }
                out += ".";
            }
            trace("switch " + out + " w " + w);
            var pairs:Array = [];
            for (var a:int = 0, b:int = 20; a < b; a += 3, b -= 2) {
                if (a == 6) continue;
                pairs.push(a + "/" + b);
            }
            trace("two parts " + pairs.join(" ") + " end " + a + "/" + b);
            var n:int = 0;
            var seen:String = "";
            while ((n++, count() < 4)) seen += n;
            trace("comma test " + seen + " n " + n + " calls " + calls);
        }

        private function count():int {
            return ++calls;
        }
    }
}
