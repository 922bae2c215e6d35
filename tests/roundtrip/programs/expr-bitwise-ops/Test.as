// Bitwise operators and shifts on int, uint and Number operands, as flags, masks and packed colour values.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static const READ:uint = 1;
        private static const WRITE:uint = 2;
        private static const EXEC:uint = 4;
        private var bitMask:int = 0x0F0F;

        public function Test() {
            var flags:uint = READ | EXEC;
            trace("flags", flags, (flags & WRITE) != 0, (flags & EXEC) == EXEC, flags ^ READ, flags & ~READ);
            var color:uint = 0xFF336699;
            var a:uint = color >>> 24;
            var r:uint = (color >> 16) & 0xFF;
            var g:uint = (color >> 8) & 0xFF;
            var b:uint = color & 0xFF;
            trace("unpack", a, r, g, b, color >> 24);
            var packed:uint = (a << 24) | (r << 16) | (g << 8) | b;
            trace("pack", packed, packed == color, (r << 16 | g << 8 | b).toString(16));
            var x:int = -1;
            trace("shifts", x << 31, x >> 1, x >>> 1, x >>> 0, 1 << 32, 1 << 33, 5 >> 33);
            trace("on Number", 3.9 | 0, -3.9 | 0, 4294967296.5 | 0, 2147483648 | 0, ~5.5, ~~"12");
            trace("member bitMask", bitMask & 0xFF, bitMask | 0xF000, bitMask ^ bitMask, ~bitMask);
            var bits:int = 0;
            var value:int = 0xB6;
            while (value != 0) {
                bits += value & 1;
                value >>>= 1;
            }
            trace("popcount", bits);
            var set:Array = [];
            var word:uint = 0;
            for (var i:int = 0; i < 32; i += 5) {
                word |= 1 << i;
                if (word & (1 << 10)) set.push(i);
            }
            trace("bit set", word, set);
            trace("precedence", 1 | 2 & 3, (1 | 2) & 3, 1 + 2 << 1, 8 >> 1 + 1, 6 & 3 == 3, 5 ^ 1 | 2);
            var s:String = "7";
            var any:* = true;
            trace("coerced", s | 8, any << 3, null | 1, undefined ^ 3, "0x10" & 0xFF);
        }
    }
}
