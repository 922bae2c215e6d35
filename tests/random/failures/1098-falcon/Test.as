// random program, seed 1098 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 39;
            var i10:int = 11;
            var i11:int = 2;
            var b14:Boolean = true;
            var a15:Array = [(-2), 8, 6, (-2)];
            while (((b14 ? 11 >= i10 : (-4) == i11)) && (!(b14))) {
                if (!(fuel-- > 0)) break;
            }
            L21: for (var k22:String in a15) {
                if (!(fuel-- > 0)) break;
            }
            trace("end");
        }
    }
}
