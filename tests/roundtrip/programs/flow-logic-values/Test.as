// && and || used as values (they yield an operand, not a Boolean) and ! as a value, with side-effecting operands.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var log:Array = [];
        private var userName:String;
        private static var fallback:Object = "none";

        public function Test() {
            var a:* = 0 || "x";
            var b:* = "" && pick("b", 1);
            var c:* = pick("c1", 5) && pick("c2", 0) || pick("c3", "end");
            trace(a + " " + b + "|" + c + " " + log.join(","));
            log = [];
            var o:Object = null;
            var label:String = userName || String(fallback);
            var len:int = (o && o.length) || -1;
            trace(label + " " + len + " " + typeof (o && o.x));
            var flags:Array = [];
            for each (var v:* in [0, 1, "", "s", null, NaN, [], undefined]) {
                flags.push(!v, !!v);
            }
            trace(flags.join(","));
            var count:int = 0;
            var ok:Boolean = count++ > 0 && count++ > 0;
            var ok2:Boolean = count++ > 0 || count++ > 0;
            trace(ok + " " + ok2 + " " + count);
            trace(first(null, "", "z") + " " + first(0, 7, 9) + " " + both(2, 3) + " " + both(0, 3));
            var chain:* = pick("p", null) || pick("q", 0) || pick("r", false);
            trace(chain + " " + log.join(","));
            setName(null); setName("Ann");
            trace(userName + " " + (!userName ? "empty" : userName.length));
        }

        private function pick(tag:String, v:*):* {
            log.push(tag);
            return v;
        }

        private function first(x:*, y:*, z:*):* {
            return x || y || z;
        }

        private function both(x:int, y:int):* {
            return x && y * 10;
        }

        private function setName(n:String):void {
            userName = n || userName || "anon";
            trace("name=" + userName);
        }
    }
}
