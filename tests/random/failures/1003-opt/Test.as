// random program, seed 1003 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 39;
            var i16:int = 8;
            var i17:int = 6;
            var f23:Function = function(x24:int):int { i17 += x24; return i17 - i16; };
            i17 = (--i16 + int(f23((-1))));
            trace("@9", i17);
            trace("end");
        }
    }
}
