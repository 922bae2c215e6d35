// Subclass accessors overriding base accessors and reading and writing the base ones through super.prop, plus an override of only the setter of a pair.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var base:Meter = new Meter();
            var fast:FastMeter = new FastMeter();
            base.value += 3;
            fast.value += 3;
            trace("+=", base.value, fast.value, base.sets, fast.sets);
            fast.value++;
            trace("++", fast.value, fast.sets);
            fast.value -= 2;
            trace("-=", fast.value, fast.peek());
            fast.boost();
            trace("boost", fast.value, fast.sets, fast.peek());
            var m:Meter = fast;
            m.value = 20;
            trace("through base type", m.value, m.unit, base.unit);
            m.unit = "km";
            trace("setter-only override", m.unit, fast.log.join(","));
            for (var i:int = 0; i < 3; i++) {
                fast.boost();
            }
            trace("loop", fast.value, fast.sets, fast.peek());
        }
    }
}

class Meter {
    protected var _value:Number = 0;
    protected var _unit:String = "m";
    public var sets:int = 0;

    public function get value():Number {
        return _value;
    }

    public function set value(v:Number):void {
        sets++;
        _value = v;
    }

    public function get unit():String {
        return _unit;
    }

    public function set unit(u:String):void {
        _unit = u;
    }
}

class FastMeter extends Meter {
    public var log:Array = [];

    override public function get value():Number {
        return super.value * 2;
    }

    override public function set value(v:Number):void {
        super.value = v + 1;
    }

    override public function set unit(u:String):void {
        log.push(u);
        super.unit = u.toUpperCase();
    }

    public function boost():void {
        super.value = super.value + 10;
        var old:Number = super.value;
        super.value = old * 3;
    }

    public function peek():Number {
        return super.value;
    }
}
