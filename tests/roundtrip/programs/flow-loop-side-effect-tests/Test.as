// Loop tests with side effects: while(i-- > 0), assignment inside the test, calls in the test, ++ in do-while tests.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var queue:Array = ["a", "bb", "ccc", null, "late"];
        private var pos:int = 0;
        private var polls:int = 0;

        public function Test() {
            var i:int = 5;
            var s:String = "";
            while (i-- > 0) s += i;
            trace(s + " after " + i);
            var j:uint = 3;
            var t:String = "";
            while (--j) t += j;
            trace(t + " after " + j);
            var item:String;
            var got:Array = [];
            while ((item = next()) != null) {
                got.push(item.toUpperCase());
            }
            trace(got.join("-") + " pos " + pos + " item " + item);
            var n:int = 0;
            do {
                n += 2;
            } while (poll() < 4);
            trace("n " + n + " polls " + polls);
            var words:Array = ["x", "y", "z"];
            var w:*;
            var joined:String = "";
            while (w = words.shift()) joined += w;
            trace(joined + " left " + words.length);
            var counter:Object = {v: 0};
            var k:int = 0;
            while (counter.v++ < 3 && k++ < 10) {}
            trace("v " + counter.v + " k " + k);
            var m:int = 10;
            for (; m-- > 7; ) trace("m " + m);
            var idx:int = -1;
            var arr:Array = [4, 8, 15, 16, 23];
            while (arr[++idx] != 15) {}
            trace("found at " + idx);
        }

        private function next():String {
            return pos < queue.length ? queue[pos++] : null;
        }

        private function poll():int {
            return ++polls;
        }
    }
}
