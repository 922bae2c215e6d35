// switch with fall-through from one case body into the next, grouped case labels and a fall into default.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var level:int;

        public function Test() {
            for (var i:int = 0; i < 7; i++) {
                trace(i + " " + perms(i) + " " + daysFrom(i));
            }
            var steps:Array = [];
            for each (var n:int in [1, 3, 5, 9]) {
                level = 0;
                switch (n) {
                    case 1:
                        level += 1;
                    case 2:
                    case 3:
                        level += 10;
                    case 4:
                        level += 100;
                        break;
                    case 5:
                        level += 1000;
                    default:
                        level += 5;
                }
                steps.push(level);
            }
            trace("levels " + steps.join(","));
        }

        private function perms(mode:int):String {
            var s:String = "";
            switch (mode) {
                case 0:
                    s += "r";
                case 1:
                    s += "w";
                case 2:
                    s += "x";
                    break;
                case 3:
                case 4:
                    s = "none";
                    break;
                default:
                    s = "?";
            }
            return s;
        }

        private function daysFrom(month:int):int {
            var days:int = 0;
            switch (month) {
                case 0: days += 31;
                case 1: days += 28;
                case 2: days += 31;
                case 3: days += 30;
                case 4: days += 31;
            }
            return days;
        }
    }
}
