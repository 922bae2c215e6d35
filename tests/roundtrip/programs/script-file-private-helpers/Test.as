// File-private helpers after the package block of Test.as: an interface, a base and a derived class with statics, and functions calling each other.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var steps:Array = [new Doubler(), new Adder(3), new Adder(-1), new Doubler()];
            trace("pipeline", runAll(steps, 5), runAll(steps.slice(1), 2));
            trace("names", describeAll(steps));
            trace("created", Step.created, Adder.lastAmount);
            var h:IStep = makeStep("add", 10);
            trace("factory", h.apply(1), makeStep("double", 0).apply(7), makeStep("none", 0));
            trace("is", h is Step, h is Adder, h is Doubler, steps[0] is IStep);
            trace("helper math", square(4), square(square(2)), twice(square, 3));
        }
    }
}

interface IStep {
    function apply(v:int):int;
}

class Step implements IStep {
    public static var created:int = 0;
    protected var label:String;

    public function Step(label:String) {
        this.label = label;
        created++;
    }

    public function apply(v:int):int {
        return v;
    }

    public function toString():String {
        return label;
    }
}

class Adder extends Step {
    public static var lastAmount:int;
    private var amount:int;

    public function Adder(amount:int) {
        super("add" + amount);
        this.amount = lastAmount = amount;
    }

    override public function apply(v:int):int {
        return v + amount;
    }
}

class Doubler extends Step {
    public function Doubler() {
        super("x2");
    }

    override public function apply(v:int):int {
        return super.apply(v) * 2;
    }
}

function runAll(steps:Array, start:int):int {
    var v:int = start;
    for each (var s:IStep in steps) {
        v = s.apply(v);
    }
    return v;
}

function describeAll(steps:Array):String {
    return steps.join(">");
}

function makeStep(kind:String, n:int):IStep {
    if (kind == "add") {
        return new Adder(n);
    }
    return kind == "double" ? new Doubler() : null;
}

function square(x:Number):Number {
    return x * x;
}

function twice(f:Function, x:Number):Number {
    return f(f(x));
}
