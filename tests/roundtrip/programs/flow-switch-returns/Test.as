// switch cases that return, break from inside an if within a case, and code after the switch reached only by some cases.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var log:Array = [];

        public function Test() {
            for (var i:int = 0; i < 6; i++) {
                log = [];
                var r:String = handle(i, i % 2 == 0);
                trace(i + " " + r + " " + log.join(","));
            }
            log = [];
            trace("1 flagged " + handle(1, true) + " " + log.join(","));
            log = [];
            trace("2 unflagged " + handle(2, false) + " " + log.length);
            trace(lookup(1) + " " + lookup(2) + " " + lookup(3) + " " + lookup(9));
            var acc:int = 0;
            for (var k:int = 0; k < 5; k++) acc += weight(k, k > 2);
            trace("acc " + acc);
        }

        private function handle(code:int, flag:Boolean):String {
            switch (code) {
                case 0:
                    log.push("zero");
                    return "Z";
                case 1:
                    if (flag) {
                        log.push("flagged");
                        break;
                    }
                    log.push("plain");
                    return "P";
                case 2:
                    if (!flag) return "odd?";
                    log.push("two");
                case 3:
                    log.push("three");
                    if (code == 3) break;
                    log.push("fell");
                    break;
                case 4:
                    for (var j:int = 0; j < 3; j++) {
                        if (j == 1) break;
                        log.push("j" + j);
                    }
                    log.push("after-for");
                    break;
                default:
                    return "D";
            }
            log.push("end");
            return "E" + code;
        }

        private function lookup(id:int):String {
            var name:String = null;
            switch (id) {
                case 1: name = "alpha"; break;
                case 2: return "beta";
                case 3: name = "gamma";
            }
            if (name == null) return "?";
            return name.toUpperCase();
        }

        private function weight(k:int, heavy:Boolean):int {
            var w:int = 1;
            switch (k) {
                case 1:
                case 3:
                    if (heavy) {
                        w = 30;
                        break;
                    } else if (k == 1) {
                        w = 10;
                    }
                    w += 1;
                    break;
                case 4:
                    w = heavy ? 40 : -40;
            }
            return w;
        }
    }
}
