// while and do-while loops with break and continue at different depths, including a do-while whose body runs once.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var total:Number = 0;

        public function Test() {
            var i:int = 0;
            var evens:Array = [];
            while (i < 20) {
                i++;
                if (i % 2 != 0) continue;
                if (i > 12) break;
                evens.push(i);
            }
            trace(evens.join(",") + " i=" + i);
            var k:uint = 100;
            do {
                k = k / 2;
                if (k == 25) continue;
                total += k;
            } while (k > 3);
            trace("k " + k + " total " + total);
            var once:int = 0;
            do {
                once++;
            } while (false);
            trace("once " + once);
            var digits:String = "";
            var num:int = 90417;
            do {
                var d:int = num % 10;
                num = num / 10;
                if (d == 0) {
                    digits += "_";
                    continue;
                }
                digits += d;
            } while (num != 0);
            trace("digits " + digits);
            trace("collatz " + collatz(27) + " " + collatz(1));
            var s:String = "";
            var outer:int = 0;
            while (outer < 4) {
                var inner:int = outer;
                do {
                    if (inner == 2) break;
                    s += outer + "" + inner + " ";
                } while (++inner < 4);
                outer++;
            }
            trace(s);
        }

        private function collatz(n:int):int {
            var steps:int = 0;
            while (n != 1) {
                if ((n & 1) == 0) {
                    n >>= 1;
                } else {
                    n = 3 * n + 1;
                }
                steps++;
                if (steps > 1000) return -1;
            }
            return steps;
        }
    }
}
