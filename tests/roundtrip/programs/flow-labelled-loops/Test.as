// Labelled break and continue that leave or restart outer loops, across for, while, do-while and for each.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var matrix:Array = [[1, 4, 2], [8, -1, 3], [5, 6, 7]];

        public function Test() {
            var found:String = "none";
            search: for (var r:int = 0; r < matrix.length; r++) {
                for (var c:int = 0; c < matrix[r].length; c++) {
                    if (matrix[r][c] < 0) {
                        found = r + "," + c;
                        break search;
                    }
                }
            }
            trace("negative at " + found + " r=" + r);
            var rows:Array = [];
            rows: for each (var row:Array in matrix) {
                for each (var v:int in row) {
                    if (v > 6) continue rows;
                }
                rows.push(row.join(""));
            }
            trace("rows without >6: " + rows.join(" "));
            var s:String = "";
            var i:int = 0;
            outer: while (i < 5) {
                i++;
                var j:int = 0;
                do {
                    j++;
                    if (j == i) continue outer;
                    if (i + j == 7) break outer;
                    s += i + "" + j + " ";
                } while (j < 5);
            }
            trace(s + "| i=" + i);
            trace("primes " + primes(30).join(","));
            var hits:int = 0;
            a: for (var x:int = 0; x < 3; x++) {
                b: for (var y:int = 0; y < 3; y++) {
                    for (var z:int = 0; z < 3; z++) {
                        if (z == 1) continue b;
                        if (y == 2) continue a;
                        if (x == 2) break a;
                        hits++;
                    }
                }
            }
            trace("hits " + hits + " x=" + x);
            block: {
                if (hits > 2) break block;
                trace("not reached");
            }
            trace("after block");
        }

        private function primes(n:int):Array {
            var out:Array = [];
            candidates: for (var k:int = 2; k <= n; k++) {
                for (var d:int = 2; d * d <= k; d++) {
                    if (k % d == 0) continue candidates;
                }
                out.push(k);
            }
            return out;
        }
    }
}
