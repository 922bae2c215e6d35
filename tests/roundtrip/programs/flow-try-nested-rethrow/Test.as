// Nested try blocks: inner catch rethrows the same or a new error, inner finally runs before the outer catch, catch inside catch.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var trail:String = "";

        public function Test() {
            for (var mode:int = 0; mode < 4; mode++) {
                trail = "";
                try {
                    layered(mode);
                    trail += "|done";
                } catch (e:Error) {
                    trail += "|outer:" + e.message + ":" + e.errorID;
                }
                trace(mode + " " + trail);
            }
            trace(parseAll(["4", "x", "16", "", "9"]));
            var depth:int = 0;
            try {
                try {
                    try {
                        throw new RangeError("deep");
                    } finally {
                        depth++;
                    }
                } catch (re:RangeError) {
                    depth += 10;
                    throw new Error("converted " + re.message);
                } finally {
                    depth += 100;
                }
            } catch (e2:Error) {
                trace("depth " + depth + " " + e2.message);
            }
        }

        private function layered(mode:int):void {
            try {
                trail += "a";
                try {
                    trail += "b";
                    if (mode == 1) throw new Error("one", 1);
                    if (mode == 2) throw new ArgumentError("two", 2);
                    if (mode == 3) throw new RangeError("three", 3);
                } catch (e:ArgumentError) {
                    trail += "c";
                    throw e;
                } catch (e:RangeError) {
                    trail += "r";
                    try {
                        throw new Error("inner-of-" + e.message, 33);
                    } catch (e3:Error) {
                        trail += "i";
                        throw e3;
                    }
                } finally {
                    trail += "f";
                }
                trail += "d";
            } catch (e:Error) {
                trail += "e";
                if (e.errorID == 1) return;
                throw e;
            }
            trail += "z";
        }

        private function parseAll(items:Array):String {
            var sum:int = 0;
            var bad:int = 0;
            for each (var s:String in items) {
                try {
                    sum += strict(s);
                } catch (e:ArgumentError) {
                    bad++;
                    continue;
                }
            }
            return "sum " + sum + " bad " + bad;
        }

        private function strict(s:String):int {
            var n:Number = Number(s);
            if (s.length == 0 || isNaN(n)) throw new ArgumentError("not a number: " + s);
            return n;
        }
    }
}
