// int, uint and Number arithmetic at the limits: overflow into Number, wrap-around on assignment, division and modulo signs.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var big:int = int.MAX_VALUE;

        public function Test() {
            var a:int = int.MAX_VALUE;
            var sum:Number = a + 1;
            var wrapped:int = a + 1;
            trace("max+1", sum, wrapped);
            var m:int = int.MIN_VALUE;
            trace("min-1", m - 1, int(m - 1), -m, int(-m));
            var u:uint = uint.MAX_VALUE;
            var uw:uint = u + 1;
            trace("uint max", u, u + 1, uw, uint(u * 2));
            var p:int = 65536;
            var prod:int = p * p;
            var prodN:Number = p * p;
            trace("multiply", prod, prodN, int(46341 * 46341));
            trace("division", 7 / 2, int(7 / 2), -7 / 2, int(-7 / 2), 7 % -3, -7 % 3, 5.5 % 2);
            var q:int = 17;
            var r:int = 5;
            trace("int ops", q / r, q % r, int(q / r), q * r - q, (q - r) * (q + r));
            var small:uint = 3;
            var diff:uint = small - 5;
            trace("uint minus", small - 5, diff);
            var mixed:Number = small + a;
            trace("mixed", mixed, big + big, int(big + big), uint(big + big));
            var acc:int = 1;
            for (var i:int = 0; i < 40; i++) {
                acc *= 3;
            }
            trace("repeated multiply", acc);
            var f:Number = 0.1 + 0.2;
            trace("float", f, f == 0.3, 1e21, 123456789012345680000, 1 / 3);
            var hash:int = 0;
            var s:String = "overflow";
            for (var j:int = 0; j < s.length; j++) {
                hash = hash * 31 + s.charCodeAt(j);
            }
            trace("hash", hash, uint(hash));
            var h2:int = 0;
            for (j = 0; j < s.length; j++) {
                h2 = (h2 * 31 + s.charCodeAt(j)) | 0;
            }
            trace("hash|0", h2);
        }
    }
}
