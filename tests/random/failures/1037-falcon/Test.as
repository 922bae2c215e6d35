// random program, seed 1037 (tests/random/gen_source.py)
package {
    import flash.display.Sprite;

    public class Test extends Sprite {

        public function Test() {
            var fuel:int = 39;
            var i5:int = 4;
            var f10:Function = function(x11:int):int { return x11 + i5 * 2; };
            var fs15:Array = [];
            for each (var g17:Function in fs15) {
            }
            trace("end");
        }
    }
}
