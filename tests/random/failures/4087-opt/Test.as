// random program, seed 4087 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 51;
            var i16:int = 6;
            var i17:int = 0;
            var n18:Number = 1;
            var s19:String = "xy";
            var s20:String = "b";
            var b21:Boolean = true;
            var a22:Array = [(-4), 1, 9];
            var o23:Object = {x: 0, y: "Q"};
            var f24:Function = function(x25:int):int { return x25 + i17 * 2; };
            try {
                if (!(2 < i16)) {
                    s20 = "xy";
                    i16 = i17;
                    s19 = (i16 >= i17 ? "b2" : s19).substr(0, 10);
                }
                if (b21) {
                    o23["y"] = s20.substr(0, 10);
                    trace("@6", o23.x, n18, b21);
                }
                switch (i17 & 3) {
                    default:
                        i16 = Math.max(i17, int(a22[(i17 & 3)]));
                        trace("@7", b21, o23.x);
                        break;
                    case 4:
                        trace("@8", ((i17 < i16 ? 3.75 : 3.75) * 1.5));
                        trace("@9", b21);
                        break;
                    case 5:
                        o23["y"] = (h1(i16, n18 != (-1.5)) + (i17 && 11)).substr(-10, 10);
                        break;
                }
                if ((b21) && (a22.indexOf((-2)) == -1)) {
                    trace("@10", int(n18) >= (i17 ^ 5));
                    if ((s19.length == 11 ? i17 : i17) == (i16 - (-4))) throw "s" + (i17 >> 1);
                } else {
                    trace("@11", b21, i16, s20);
                    trace("@12", s19, i17);
                }
                s20 = s19.substr(0, 10);
                throw new Error("e" + i17);
            } catch (e26:Error) {
                trace("@13", e26.message);
                L27: while (fuel-- > 0 && (n18 == n18)) {
                    if (int(n18) >= i17) continue;
                }
            } catch (e28:*) {
                trace("@14", e28);
                b21 = !(12 != i17);
                i17 -= i17++;
                a22[(i16 - i17) & 3] = Math.abs(i17);
            } finally {
                trace("@17");
                while (fuel-- > 0 && (3.75 < 10)) {
                    trace("@15", i16++);
                }
                trace("@16", b21, n18, s20);
            }
            trace("@19", h1(int(f24(a22.length)), b21));
            n18 = n18;
            trace("@18", h0(i17, s20));
            trace("@20", i16, i17, n18, s19, s20, b21, a22.join(), o23.x);
            trace("end");
        }

        private function h0(p0:int, p1:String):int {
            var fuel:int = 9;
            var i2:int = 3;
            var i3:int = 6;
            var s4:String = "Q";
            var b5:Boolean = false;
            b5 = (i2 || i3) >= (p0 + (-2));
            p1 += String(8);
            p1 = (s4.charAt(i2++)).substr(-10, 10);
            switch (p1.charAt(0)) {
                case "b":
                default:
                    p1 += "xy";
                    return p1.length;
                    trace("@1", p1);
                    break;
                case "":
                    trace("@2", s4);
                    trace("@3", i2, s4, p0);
                    break;
                case "b2":
                    s4 += "a";
                    break;
            }
            for (var k6:int = 4; k6 > 2; k6 -= 2) {
                if (!(fuel-- > 0)) break;
                i3 *= (-1);
                continue;
            }
            if ((p0 != p0) || (b5)) return i3;
            trace("@4", i3, b5, p1);
            return Math.max(p0, i2);
        }

        private function h1(p7:int, p8:Boolean):String {
            var fuel:int = 14;
            var i9:int = 9;
            var i10:int = 7;
            var n11:Number = 1;
            var s12:String = "";
            var a13:Array = [7, (-2), (-4)];
            var f14:Function = function():void { p7++; };
            trace("@5", int(a13[((s12.length == i10 ? a13.length : 3) & 3)]));
            s12 = String((2 / 4));
            L15: while (--fuel >= 0) {
                i10++;
                n11 = n11;
            }
            --p7;
            return s12;
        }
    }
}
