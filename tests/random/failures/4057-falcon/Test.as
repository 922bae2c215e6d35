// random program, seed 4057 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 54;
            var i9:int = 3;
            var i10:int = 6;
            var n11:Number = (-3);
            var s12:String = "ab";
            var b13:Boolean = true;
            var a14:Array = [10, 7, 1, 3];
            if ((s12 + s12.length) < String(1.25)) {
                if ((0.1 >= 0.1 ? s12 != s12 : b13)) {
                    i10 *= (-1);
                    i9 -= 4;
                    trace("@7", b13);
                    n11 -= (i10 == 0 ? (2 != a14.length ? i10 : (-1.5)) : (i10 >= i10 ? 10 : 0.5));
                }
                var fs15:Array = [];
                for (var k16:int = 0; k16 < 2; k16++) {
                    if (!(fuel-- > 0)) break;
                    fs15.push(function():int { return k16 * 10 + i9; });
                    i9 += 1;
                }
                for each (var g17:Function in fs15) {
                    trace("@8", g17());
                }
                i10++;
                trace("@9", n11, a14.join(), b13);
            } else {
                do {
                    a14.push(((s12.length % 7) % 7));
                } while (fuel-- > 0 && (b13));
                s12 += "ab";
                trace("@10", 10);
            }
            trace("@11", h0((s12 && s12), 12));
            if (12 >= (7 << 2)) {
                s12 += String(i9);
            } else if ((11 - i9) != i9) {
                a14[int(a14[(i10 & 3)]) & 3] = i10--;
            } else {
                n11 = n11;
            }
            if (b13) {
                i10 *= (-1);
            }
            b13 = (s12 == s12) || (b13);
            trace("@12", i9, i10, n11, s12, b13, a14.join());
            trace("end");
        }

        private function h0(p0:String, p1:int):Boolean {
            var fuel:int = 9;
            var i2:int = 11;
            var s3:String = "";
            var b4:Boolean = true;
            var a5:Array = [(-3), 4, (-4)];
            var f6:Function = function():void { p1 += p0.length; };
            p1 *= 3;
            try {
                i2 %= 3;
                i2 += int((9 / 4));
            } catch (e7:TypeError) {
                trace("@1", e7.message);
                b4 = b4;
            } catch (e8:*) {
                trace("@2", e8);
                trace("@3", a5.join(), p1);
                if (--i2 <= (-3)) return s3 == a5.join("");
            } finally {
                trace("@5");
                trace("@4", s3);
            }
            b4 = b4;
            if (b4) return b4;
            trace("@6", a5.join(), b4, p0);
            return !(b4);
        }
    }
}
