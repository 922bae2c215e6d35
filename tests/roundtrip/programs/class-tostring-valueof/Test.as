// toString and valueOf overrides picked up by string concatenation, arithmetic, comparison, sorting, join and String()/Number().
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var a:Money = new Money(250, "EUR");
            var b:Money = new Money(75, "EUR");
            trace("concat " + a + " and " + b);
            trace(a, b);
            trace("sum", a + b, a - b, a * 2, -b);
            trace("compare", a > b, a < b, a == new Money(250, "USD"), a === a);
            trace("String()", String(a), "Number()", Number(b), int(a) / 10);
            var list:Array = [new Money(30, "X"), new Money(5, "Y"), new Money(12, "Z")];
            trace("join", list.join(" ; "));
            list.sort(Array.NUMERIC);
            trace("numeric sort", list);
            list.sort();
            trace("string sort", list);
            var label:String = "";
            label += a;
            trace("+= string", label, label.length);
            var v:Vec = new Vec(3, 4);
            trace("vec", v, "len", v + 0, "[" + v + "]", v.toString().length);
            var o:Object = {valueOf: function ():Number { return 9; }, toString: function ():String { return "obj"; }};
            trace("object literal", o + 1, "" + o, String(o), o * 1);
        }
    }
}

class Money {
    public var cents:int;
    public var cur:String;

    public function Money(cents:int, cur:String) {
        this.cents = cents;
        this.cur = cur;
    }

    public function toString():String {
        return (cents / 100).toFixed(2) + " " + cur;
    }

    public function valueOf():Object {
        return cents;
    }
}

class Vec {
    private var x:Number;
    private var y:Number;

    public function Vec(x:Number, y:Number) {
        this.x = x;
        this.y = y;
    }

    public function toString():String {
        return "Vec(" + x + "," + y + ")";
    }

    public function valueOf():Number {
        return Math.sqrt(x * x + y * y);
    }
}
