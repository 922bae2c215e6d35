// random program, seed 3010 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 32;
            var i26:int = (-2);
            var i27:int = 4;
            var n28:Number = 1;
            var s29:String = "b2";
            var s30:String = "ab";
            var b31:Boolean = false;
            var a32:Array = [(-1), 1];
            try {
                if ((h1(s29)) || (i27 > i27)) {
                    i27 *= 3;
                    switch (i27 & 3) {
                        case 4:
                            b31 = ++i27 < 2;
                            break;
                        case 2:
                            b31 = i27++ >= 8;
                            trace("@10", s29, n28, b31);
                            break;
                        default:
                            if ((i27 <= s29.length ? i26 >= i26 : "b" < s29)) break;
                            trace("@11", s29);
                            break;
                        case 3:
                            i27 -= (s29.length + 12);
                            break;
                        case 1:
                        case 5:
                            b31 = 9 == n28;
                            trace("@12", n28, i26);
                            break;
                    }
                    a32.push((-1));
                    trace("@13", b31);
                } else {
                    if (!(a32.length > s29.length)) throw a32.length;
                    if (((a32.length < 5) && (b31)) && ((i26 >= i26) && (s29.length > (-3)))) throw new TypeError("t" + "Q");
                }
                if (s29 < String(n28)) {
                    a32.reverse();
                }
                i26 = ((i26 * 9) + Math.max(i27, 0));
            } catch (e33:*) {
                trace("@14", e33);
                s29 = (s29 || s30.charAt(i27)).substr(0, 10);
                i26 = 1;
                s30 = "zz";
            }
            trace("@18", h2(i27 <= i27, 3));
            for (var k34:int = 2; k34 < 3 && fuel-- > 0; ++k34) {
                try {
                    if (a32.length < 6) a32.push(s29.toUpperCase());
                    if ((b31 ? 3.75 : n28) < n28) throw "s" + ++i26;
                } catch (e35:*) {
                    trace("@15", e35);
                    n28 = (n28 / 4);
                }
            }
            trace("@16", h0(int(n28), s29 == "b"));
            b31 = !b31;
            i26 += i26;
            trace("@17", h1(s30));
            trace("@19", i26, i27, n28, s29, s30, b31, a32.join());
            trace("end");
        }

        private function h0(p0:int, p1:Boolean):Boolean {
            var fuel:int = 14;
            var i2:int = 3;
            var n3:Number = 1;
            var s4:String = "zz";
            var b5:Boolean = true;
            var a6:Array = [(-3), (-4)];
            L7: for each (var v8:int in a6) {
                if (--fuel < 0) break;
                i2 += v8;
                trace("@1", s4, p1, i2);
                if (p1) continue;
            }
            L9: for (var k10:int = 3; k10-- > 0; ) {
                if (--fuel < 0) break;
                if (b5) continue;
                return (1 > 12) && (((-3) >= 12) && (s4 < "b"));
            }
            trace("@2", p1, s4, p0);
            return ((s4 == "Q") || (i2 != i2)) && ((-1) > a6.length);
        }

        private function h1(p11:String):Boolean {
            var fuel:int = 15;
            var i12:int = 1;
            var i13:int = 9;
            var n14:Number = 2.25;
            var s15:String = "ab";
            var b16:Boolean = true;
            var a17:Array = [7, 0, 0, 4];
            b16 = (i13 % 4) < i12;
            trace("@3", i12, n14);
            try {
                a17.push(int(a17[(4 & 3)]));
                throw "s" + (-2);
            } catch (e18:Error) {
                trace("@4", e18.message);
                i13 = int(Math.round(n14));
                if ((s15 < "zz" ? p11 : s15) != p11) return (++i13 >= 3) || (b16);
                trace("@5", b16);
            } catch (e19:*) {
                trace("@6", e19);
                i13 *= 2;
                trace("@7", n14, i13, a17.join());
            }
            if (int(0.1) == i13) return b16;
            b16 = !b16;
            return i12-- <= (-4);
        }

        private function h2(p20:Boolean, p21:int):Number {
            var fuel:int = 14;
            var i22:int = 10;
            var i23:int = 6;
            var s24:String = "ab";
            var b25:Boolean = false;
            do {
                trace("@8", (s24.length - 8) >= ++i23);
                p21 %= 2;
                trace("@9", s24, i22, p21);
            } while (fuel-- > 0 && (((5 <= 4) || (b25)) || (b25)));
            if (p20) return ((3.75 - (-1.5)) + 0.25);
            b25 = (i23 >= i23) || (p21++ <= (-2));
            if (((p21 <= i22) || (i23 > 6)) || ((i23 <= p21) && (i22 <= i22))) return (s24.length != i22 ? (p20 ? 2 : 1.25) : 3.75);
            return ((i22 + 10) + 0.25);
        }
    }
}
