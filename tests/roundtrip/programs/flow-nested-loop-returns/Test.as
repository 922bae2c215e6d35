// Early returns from deep inside nested loops of different kinds, and values returned from a switch inside loops.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var board:Vector.<Vector.<int>>;

        public function Test() {
            board = new Vector.<Vector.<int>>();
            for (var r:int = 0; r < 4; r++) {
                var row:Vector.<int> = new Vector.<int>();
                for (var c:int = 0; c < 4; c++) row.push((r * 4 + c) * 7 % 11);
                board.push(row);
            }
            trace("board " + board.join(" / "));
            trace("find 9: " + find(9) + ", find 11: " + find(11));
            trace("pair 13: " + pairSum([2, 5, 8, 11], 13) + ", pair 100: " + pairSum([2, 5, 8, 11], 100));
            trace("words " + firstRepeat("one two three two one") + " " + firstRepeat("a b c"));
            trace("classify " + classify([[1, 2], [3, -4]]) + " " + classify([[0]]) + " " + classify([[5, 6], []]));
            trace("scan " + scan("ab;cd|ef") + " " + scan("plain"));
        }

        private function find(v:int):String {
            for (var r:int = 0; r < board.length; r++) {
                var c:int = 0;
                while (c < board[r].length) {
                    if (board[r][c] == v) return r + "," + c;
                    c++;
                }
            }
            return "none";
        }

        private function pairSum(nums:Array, target:int):String {
            for each (var a:int in nums) {
                for each (var b:int in nums) {
                    if (b <= a) continue;
                    if (a + b == target) return a + "+" + b;
                }
            }
            return "no pair";
        }

        private function firstRepeat(text:String):String {
            var seen:Object = {};
            var words:Array = text.split(" ");
            var i:int = 0;
            do {
                var w:String = words[i];
                if (seen[w]) return w + "@" + i;
                seen[w] = true;
            } while (++i < words.length);
            return "-";
        }

        private function classify(rows:Array):String {
            for (var i:int = 0; i < rows.length; i++) {
                if (rows[i].length == 0) return "empty row " + i;
                for (var j:int = 0; j < rows[i].length; j++) {
                    var v:int = rows[i][j];
                    switch (true) {
                        case v < 0: return "negative at " + i + "," + j;
                        case v == 0: return "zero";
                    }
                }
            }
            return "positive";
        }

        private function scan(s:String):String {
            var i:int = 0;
            while (true) {
                if (i >= s.length) break;
                switch (s.charAt(i)) {
                    case ";": return "semicolon " + i;
                    case "|": return "bar " + i;
                }
                i++;
            }
            return "none " + i;
        }
    }
}
