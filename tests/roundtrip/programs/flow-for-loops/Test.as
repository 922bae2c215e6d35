// for loops: several init/update expressions, break/continue, counting down, uint counters, and a for(;;) left by return.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var grid:Array = [[1, 2, 3], [4, 5, 6], [7, 8, 9]];

        public function Test() {
            var pairs:Array = [];
            for (var a:int = 0, b:int = 10; a < b; a += 2, b -= 1) {
                pairs.push(a + ":" + b);
            }
            trace(pairs.join(" "));
            var sum:int = 0;
            for (var r:int = 0; r < grid.length; r++) {
                for (var c:int = 0; c < grid[r].length; c++) {
                    if (c == r) continue;
                    sum += grid[r][c];
                }
            }
            trace("off-diagonal " + sum);
            var down:String = "";
            for (var u:uint = 5; u > 0; u--) {
                if (u == 2) continue;
                down += u;
            }
            trace("down " + down);
            var x:Number;
            var halves:int = 0;
            for (x = 1000; x > 1; x /= 2) halves++;
            trace("halves " + halves + " x " + x);
            trace("first square over 50: " + firstOver(50));
            trace("first square over -1: " + firstOver(-1));
            var str:String = "";
            for (var q:int = 0; ; q++) {
                if (q > 6) break;
                if (q % 3 == 0) continue;
                str += q;
            }
            trace("str " + str);
            var total:Number = 0;
            for (var f:Number = 0.5; f < 3; f += 0.5) total += f;
            trace("total " + total);
        }

        private function firstOver(limit:int):int {
            for (var i:int = 0; ; i++) {
                if (i * i > limit) return i;
            }
            return -1;
        }
    }
}
