// Every compound assignment operator on int, uint, Number, String and untyped locals, also used as values.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var i:int = 100;
            i += 7; trace("+=", i);
            i -= 20; trace("-=", i);
            i *= 3; trace("*=", i);
            i /= 4; trace("/= int", i);
            i %= 17; trace("%=", i);
            i <<= 5; trace("<<=", i);
            i >>= 2; trace(">>=", i);
            var neg:int = -64;
            neg >>= 3;
            var negU:int = -64;
            negU >>>= 28;
            trace("signed shifts", neg, negU);
            var f:int = 0xF0F0;
            f &= 0xFF00; f |= 0x000F; f ^= 0x0FF0;
            trace("bit ops", f, f.toString(16));
            var u:uint = 10;
            u -= 11;
            trace("uint -=", u);
            u >>>= 4;
            trace("uint >>>=", u);
            var d:Number = 7;
            d /= 2;
            d %= 1.25;
            d *= -3;
            trace("Number", d);
            var s:String = "ab";
            s += "cd";
            s += 5;
            s += null;
            trace("String +=", s);
            var any:* = "3";
            any += 4;
            var any2:* = "3";
            any2 -= 1;
            trace("untyped", any, typeof any, any2, typeof any2);
            var total:int = 0;
            for (var k:int = 1; k <= 5; k++) {
                total += k * k;
                if (total > 20) total -= 3;
            }
            trace("loop", total);
            var a:int = 2, b:int = 3;
            var c:int = (a += b) * (b *= a);
            trace("as values", a, b, c);
            var chain:int = 1;
            var other:int = 10;
            other += chain += 5;
            trace("chained", chain, other);
        }
    }
}
