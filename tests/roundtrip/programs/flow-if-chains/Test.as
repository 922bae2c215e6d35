// Long and nested if / else if / else chains, with returns taken from inner branches.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var level:int = 0;

        public function Test() {
            var scores:Array = [-5, 0, 12, 49, 50, 74, 75, 89, 90, 100, 101];
            for (var i:int = 0; i < scores.length; i++) {
                trace(scores[i] + " " + grade(scores[i]));
            }
            trace(classify(3, 4) + " " + classify(-3, 4) + " " + classify(0, 0) + " " + classify(5, -1) + " " + classify(-2, -2));
            var msgs:Array = [];
            for (var n:Number = -1.5; n < 3; n += 1) {
                msgs.push(describe(n, n > 0.5));
            }
            trace(msgs.join("|"));
            adjust(7); adjust(-7); adjust(0); adjust(30);
            trace("level " + level);
        }

        private function grade(s:int):String {
            if (s < 0) {
                return "invalid";
            } else if (s == 0) {
                return "zero";
            } else if (s < 50) {
                if (s < 20)
                    return "F-";
                return "F";
            } else if (s < 75) {
                return "C";
            } else if (s < 90) {
                return "B";
            } else if (s <= 100) {
                if (s == 100) {
                    return "A+";
                } else {
                    return "A";
                }
            }
            return "overflow";
        }

        private function classify(x:int, y:int):String {
            if (x > 0) {
                if (y > 0) return "Q1";
                else if (y < 0) return "Q4";
            } else if (x < 0) {
                if (y > 0) { return "Q2"; }
                return "Q3";
            } else {
                if (y == 0) return "origin";
            }
            return "axis";
        }

        private function describe(n:Number, big:Boolean):String {
            var out:String;
            if (big) {
                if (n > 2) out = "huge";
                else out = "big";
            } else if (n < 0) {
                out = "neg";
            } else out = "small";
            return out + n;
        }

        private function adjust(d:int):void {
            if (d == 0) return;
            if (d > 0) {
                if (d > 10) {
                    level += 100;
                    return;
                }
                level += d;
            } else {
                level -= d * 2;
            }
            level++;
        }
    }
}
