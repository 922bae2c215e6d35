// Pre/post increments and decrements used as values: a[i++], x = ++y, o.count++, arr[i]--, while (i-- > 0).
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var hits:int = 0;
        private static var serial:uint = 100;
        private var nums:Array = [10, 20, 30];

        public function Test() {
            var a:Array = [5, 6, 7, 8];
            var i:int = 0;
            var first:int = a[i++];
            var second:int = a[i++];
            trace("a[i++]", first, second, i);
            var y:int = 4;
            var x:int = ++y;
            var z:int = y--;
            trace("pre/post", x, y, z);
            var o:Object = {count: 1};
            var before:int = o.count++;
            var after:int = ++o.count;
            trace("property", before, after, o.count);
            a[1]--;
            var was:int = a[2]--;
            trace("element", a, was, --a[0]);
            var n:int = 3;
            var steps:Array = [];
            while (n-- > 0) {
                steps.push(n);
            }
            trace("while n--", steps, n);
            var m:uint = 2;
            do {
                steps.push("m" + m);
            } while (--m);
            trace("do --m", steps.join(" "), m);
            trace("member", hits++, ++hits, this.hits--, hits);
            trace("static", serial++, Test.serial++, ++serial, serial);
            var j:int = 0;
            nums[j++] += 5;
            trace("compound index", nums, j);
            var k:int = 0;
            trace("args", pair(k++, k++), pair(++k, k), k);
            var d:Number = 0.5;
            d++;
            var s:* = "9";
            s++;
            trace("number and string", d, s, typeof s);
            var u:uint = 0;
            u--;
            trace("uint wrap", u);
            ++u;
            trace("uint back", u);
            var idx:int = 1;
            var grid:Array = [[0, 0], [0, 0]];
            grid[idx][idx--]++;
            trace("grid", grid, idx);
        }

        private function pair(p:int, q:int):String {
            return p + ":" + q;
        }
    }
}
