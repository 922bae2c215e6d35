// Internal package-level function, variable and constant in their own files, used by a public class and a public function of the same package.
package {
    import flash.display.Sprite;
    import codec.Caesar;
    import codec.rot13;

    public class Test extends Sprite {
        public function Test() {
            var c:Caesar = new Caesar(3);
            var secret:String = c.encode("hello, world");
            trace("encode", secret, Caesar.skipped);
            trace("decode", c.decode(secret), Caesar.skipped);
            trace("rot13", rot13("abc xyz"), rot13(rot13("Round Trip")));
            trace("letters", Caesar.letters(), Caesar.skipped);
            var keys:Array = [1, 25, -27, 52];
            for each (var k:int in keys) {
                trace("key", k, new Caesar(k).encode("az"));
            }
        }
    }
}
