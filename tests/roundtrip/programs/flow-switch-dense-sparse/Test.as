// Dense int switches (jump tables with gaps and negative labels), sparse and large labels, and uint/Number subjects.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var dense:Array = [];
            for (var i:int = -3; i <= 12; i++) dense.push(opcode(i));
            trace(dense.join(" "));
            var sparse:Array = [];
            for each (var n:int in [1, 100, 1000, 65535, 65536, -1000, 7, 2147483647]) sparse.push(bucket(n));
            trace(sparse.join(" "));
            var u:uint = 4294967295;
            switch (u) {
                case 4294967295: trace("uint max"); break;
                case 0: trace("zero"); break;
            }
            var x:Number = 2.0;
            switch (x) {
                case 1: trace("one"); break;
                case 2: trace("two as Number"); break;
                case 2.5: trace("two and a half"); break;
            }
            var s:* = "3";
            switch (s) {
                case 3: trace("int 3 matched string"); break;
                case "3": trace("strict string match"); break;
            }
            var m:int = 0;
            for (var k:int = 0; k < 20; k++) {
                switch (k) {
                    case 2: case 3: case 5: case 7: case 11: case 13: case 17: case 19:
                        m += k;
                        break;
                    case 0: case 1:
                        continue;
                    default:
                        m -= 1;
                }
            }
            trace("prime sum minus rest " + m);
        }

        private function opcode(c:int):String {
            switch (c) {
                case -2: return "N2";
                case -1: return "N1";
                case 0: return "Z";
                case 1: return "A";
                case 2: return "B";
                case 3: return "C";
                case 5: return "E";
                case 6: return "F";
                case 8: return "H";
                case 9: return "I";
                case 10: return "J";
                default: return ".";
            }
        }

        private function bucket(n:int):String {
            switch (n) {
                case 1: return "one";
                case 100: return "hundred";
                case 1000: return "thousand";
                case 65535: return "u16max";
                case 65536: return "u16+1";
                case -1000: return "minus";
                case 2147483647: return "imax";
            }
            return "?" + n;
        }
    }
}
