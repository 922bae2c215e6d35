// Overridden methods and getters calling super, constructors passing arguments to super(), and default arguments in overrides.
package {
    import flash.display.Sprite;
    import shapes.Figure;
    import shapes.Rect;

    public class Test extends Sprite {
        public function Test() {
            var plain:Figure = new Figure("dot");
            var r:Rect = new Rect(3, 4);
            var s:Square = new Square(5);
            trace(plain.describe());
            trace(r.describe());
            trace(s.describe("#"));
            var all:Array = [plain, r, s];
            var total:Number = 0;
            for each (var sh:Figure in all) {
                total += sh.area();
                trace(sh.name, sh.steps.join(" > "));
            }
            trace("total", total);
            trace("super method", s.baseArea(), s.area());
        }
    }
}

import shapes.Rect;

class Square extends Rect {
    public function Square(side:Number) {
        super(side, side, "sq" + side);
        steps.push("Square");
    }

    override public function area():Number {
        return super.area() + 1;
    }

    override public function get name():String {
        return super.name.toUpperCase();
    }

    public function baseArea():Number {
        return super.area();
    }
}
