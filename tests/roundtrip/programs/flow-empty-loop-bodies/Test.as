// Loops with empty bodies (all the work in the test or update), and infinite loops left only by break or return.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var data:Vector.<int> = Vector.<int>([3, 9, 0, 4, 7]);
        private var ticks:int;

        public function Test() {
            var i:int;
            for (i = 0; i < data.length && data[i] != 0; i++) {}
            trace("zero at " + i);
            var j:int = data.length;
            while (--j >= 0 && data[j] < 5);
            trace("last >=5 at " + j);
            var p:int = 1;
            for (; p < 1000; p *= 3);
            trace("p " + p);
            do ; while (tick() < 5);
            trace("ticks " + ticks);
            var loops:int = 0;
            while (true) {
                loops++;
                if (loops * loops > 40) break;
            }
            trace("loops " + loops);
            var k:int = 0;
            do {
                k += 7;
                if (k % 5 == 0) break;
            } while (true);
            trace("k " + k);
            trace("search " + search(7) + " " + search(42));
            var spin:int = 0;
            for (;;) {
                if (++spin >= 3) break;
            }
            trace("spin " + spin);
        }

        private function tick():int {
            return ++ticks;
        }

        private function search(v:int):int {
            var idx:int = 0;
            while (true) {
                if (idx >= data.length) return -1;
                if (data[idx] == v) return idx;
                idx++;
            }
            return -2;
        }
    }
}
