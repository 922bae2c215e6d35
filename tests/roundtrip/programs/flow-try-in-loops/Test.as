// try/catch/finally inside loops, with break and continue from try, catch and finally paths, and loops inside try.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var finals:int = 0;

        public function Test() {
            var log:Array = [];
            for (var i:int = 0; i < 6; i++) {
                try {
                    if (i == 1) continue;
                    if (i == 4) break;
                    if (i % 2 == 0) throw new Error("even" + i);
                    log.push("ok" + i);
                } catch (e:Error) {
                    log.push(e.message);
                    if (i == 2) continue;
                    log.push("after-catch" + i);
                } finally {
                    finals++;
                    trace("finally " + i + " " + log.length);
                }
                log.push("end" + i);
            }
            trace(log.join(" ") + " finals=" + finals);
            var attempts:int = 0;
            var result:String = null;
            while (result == null) {
                attempts++;
                try {
                    result = flaky(attempts);
                } catch (e:Error) {
                    if (attempts >= 5) break;
                }
            }
            trace("attempts " + attempts + " result " + result);
            var sum:int = 0;
            try {
                for (var j:int = 0; j < 10; j++) {
                    if (j == 7) throw new RangeError("stop at " + j);
                    sum += j;
                }
            } catch (re:RangeError) {
                trace(re.message + " sum " + sum);
            }
            var k:int = 0;
            var seen:Array = [];
            do {
                k++;
                try {
                    try {
                        if (k == 2) throw new ArgumentError("inner");
                        seen.push(k);
                    } finally {
                        if (k == 3) seen.push("f3");
                    }
                } catch (ae:ArgumentError) {
                    seen.push("skip");
                    continue;
                }
            } while (k < 4);
            trace("seen " + seen.join(","));
        }

        private function flaky(n:int):String {
            if (n < 3) throw new Error("not yet");
            return "done@" + n;
        }
    }
}
