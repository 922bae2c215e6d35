// Unary operators (-, +, !, ~, typeof, void) applied to int, uint, Number, String, Boolean, null and objects.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var flag:Boolean = true;
        private var n:Number = 2.5;

        public function Test() {
            var i:int = 5;
            var u:uint = 7;
            var s:String = "12";
            var e:String = "";
            var o:Object = null;
            trace("negate", -i, -u, -n, -s, -e, -true, -o, - -i);
            trace("plus", +s, +"3.5", +true, +e, +"x", +o, typeof +s);
            trace("not", !i, !0, !s, !e, !o, !flag, !!n, !NaN);
            trace("tilde", ~i, ~u, ~n, ~s, ~-1, ~~n);
            var neg:int = -i;
            var notU:uint = ~u;
            trace("stored", neg, notU, -int.MIN_VALUE);
            var list:Array = [];
            for (var k:int = -2; k <= 2; k++) {
                if (!k) list.push("zero");
                else if (!(k > 0)) list.push(-k);
                else list.push(~k);
            }
            trace("in loop", list);
            var b:Boolean = !flag;
            flag = !flag;
            trace("toggle", b, flag, !this.flag);
            var x:Number = -0;
            trace("negative zero", x, 1 / x, -(0), 1 / -(0));
            var any:* = undefined;
            trace("undefined", -any, !any, ~any, +any);
            trace("on calls", -value(), !value(), ~value(), -(value() + 1));
        }

        private function value():int {
            return 41;
        }
    }
}
