// Constructors with default, rest and typed arguments, an early return, `arguments`, and classes constructed through Class values.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            trace(new Point3());
            trace(new Point3(1));
            trace(new Point3(1, 2, 3));
            var bag:Bag = new Bag("fruit", "apple", "pear", 3);
            trace("bag", bag.label, bag.items.length, bag.items.join("|"), bag.argCount);
            var empty:Bag = new Bag(null);
            trace("early return", empty.label, empty.items, empty.argCount);
            var kinds:Array = [Point3, Bag];
            for (var i:int = 0; i < kinds.length; i++) {
                var cls:Class = kinds[i];
                var made:Object = new cls("9", 8);
                trace("via Class", i, made, made is Point3, made is Bag);
            }
            var factory:Function = function (c:Class, ...args):Object {
                return args.length > 1 ? new c(args[0], args[1]) : new c(args[0]);
            };
            trace("factory", factory(Point3, 4, 5), factory(Point3, -1), factory(Bag, "solo").label);
        }
    }
}

class Point3 {
    public var x:Number;
    public var y:Number;
    public var z:Number;
    public var given:int;

    public function Point3(x:Number = 0, y:Number = NaN, z:Number = -1) {
        this.x = x;
        this.y = isNaN(y) ? x * 2 : y;
        this.z = z;
        given = arguments.length;
    }

    public function toString():String {
        return "(" + x + "," + y + "," + z + ")/" + given;
    }
}

class Bag {
    public var label:String = "none";
    public var items:Array;
    public var argCount:int;

    public function Bag(label:String, ...rest) {
        argCount = rest.length + 1;
        if (label == null) {
            return;
        }
        this.label = label.toUpperCase();
        items = [];
        for each (var r:* in rest) {
            items.push(typeof r == "string" ? r : "#" + r);
        }
    }

    public function toString():String {
        return "Bag:" + label + ":" + (items ? items.length : -1);
    }
}
