// try/finally: finally runs after normal exit, after catch, on return from try or catch, and a return in finally overrides.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var log:Array = [];

        public function Test() {
            trace(plain(false) + " " + log.splice(0).join(","));
            trace(plain(true) + " " + log.splice(0).join(","));
            trace(returnInTry(1) + " " + log.splice(0).join(","));
            trace(returnInTry(-1) + " " + log.splice(0).join(","));
            trace(finallyWins() + " " + log.splice(0).join(","));
            trace(swallow() + " " + log.splice(0).join(","));
            try {
                noCatch();
            } catch (e:Error) {
                log.push("outer " + e.message);
            }
            trace(log.splice(0).join(","));
            var count:int = 0;
            try {
                count = 1;
            } finally {
                count *= 10;
            }
            trace("count " + count);
        }

        private function plain(fail:Boolean):String {
            var r:String = "ok";
            try {
                log.push("t");
                if (fail) throw new Error("boom");
                log.push("t2");
            } catch (e:Error) {
                log.push("c:" + e.message);
                r = "caught";
            } finally {
                log.push("f");
            }
            log.push("after");
            return r;
        }

        private function returnInTry(n:int):int {
            try {
                if (n > 0) return n * 100;
                throw new Error("neg");
            } catch (e:Error) {
                log.push("catch");
                return -1;
            } finally {
                log.push("finally " + n);
            }
            return 0;
        }

        private function finallyWins():String {
            try {
                log.push("try");
                return "from try";
            } finally {
                log.push("fin");
                return "from finally";
            }
        }

        private function swallow():String {
            try {
                throw new Error("lost");
            } finally {
                return "swallowed";
            }
        }

        private function noCatch():void {
            try {
                log.push("nc-try");
                throw new Error("escapes");
            } finally {
                log.push("nc-fin");
            }
            log.push("never");
        }
    }
}
