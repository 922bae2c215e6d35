// Nested switch statements: inner break vs outer break, fall-through in the outer switch past an inner one, returns from the inner switch.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var kinds:Array = ["shape", "animal", "plant", "rock"];
            for each (var k:String in kinds) {
                for (var v:int = 0; v < 3; v++) {
                    trace(k + " " + v + " " + describe(k, v));
                }
            }
            var total:int = 0;
            for (var a:int = 0; a < 3; a++) {
                switch (a) {
                    case 0:
                        switch (total) {
                            case 0: total += 5; break;
                            default: total += 100;
                        }
                    case 1:
                        total *= 2;
                        break;
                    case 2:
                        switch (total & 1) {
                            case 0:
                                total += 1;
                            case 1:
                                total += 1000;
                        }
                        break;
                }
            }
            trace("total " + total);
        }

        private function describe(kind:String, v:int):String {
            var r:String = "";
            switch (kind) {
                case "shape":
                    switch (v) {
                        case 0: r = "circle"; break;
                        case 1: return "square";
                        default: r = "poly";
                    }
                    r += "!";
                    break;
                case "animal":
                    switch (v) {
                        case 0:
                        case 1:
                            r = "pet";
                            break;
                        default:
                            return "wild";
                    }
                case "plant":
                    r += "+green";
                    switch (v) {
                        case 2: r += "+tree";
                    }
                    break;
                default:
                    r = "n/a";
            }
            return r;
        }
    }
}
