// typeof, is, as and instanceof on primitives, class instances, interfaces, null and functions.
package {
    import flash.display.Sprite;
    import flash.display.DisplayObject;
    import flash.events.EventDispatcher;

    public class Test extends Sprite {
        public function Test() {
            var values:Array = [1, 1.5, -3, "s", true, null, undefined, {}, [], new Animal("a"), function():void {}, <x/>, Animal];
            var types:Array = [];
            for each (var v:* in values) types.push(typeof v);
            trace("typeof", types.join(" "));
            var ti:int = 0;
            var tu:uint = 0;
            var tn:Number = 0;
            var tb:Boolean = false;
            trace("typeof typed", typeof ti, typeof tu, typeof tn, typeof tb, typeof this, typeof undeclaredThing);
            var n:* = 5;
            trace("is numbers", n is int, n is uint, n is Number, 1.5 is int, -1 is uint, "5" is Number, 4294967295 is uint);
            var d:Dog = new Dog("rex");
            var a:Animal = d;
            trace("is classes", a is Dog, a is Animal, a is Object, a is Sprite, d is INamed, new Animal("x") is Dog, null is Object);
            trace("is display", this is DisplayObject, this is EventDispatcher, this is Sprite);
            var asDog:Dog = a as Dog;
            var asSprite:Sprite = a as Sprite;
            var named:INamed = a as INamed;
            trace("as", asDog != null, asSprite, named.getName(), (5 as String), ("str" as String), (null as Dog));
            trace("instanceof", d instanceof Dog, d instanceof Animal, d instanceof Object, [] instanceof Array, "x" instanceof String);
            var zoo:Array = [new Dog("a"), new Animal("b"), new Dog("c"), "d", 4];
            var dogs:int = 0, named2:Array = [];
            for each (var z:* in zoo) {
                if (z is Dog) dogs++;
                var nm:INamed = z as INamed;
                if (nm) named2.push(nm.getName());
            }
            trace("loop", dogs, named2);
            var cls:Class = Dog;
            trace("class value", d is cls, (a as cls) == d, Object(d).constructor == Dog);
        }
    }
}

interface INamed {
    function getName():String;
}

class Animal {
    protected var name:String;
    public function Animal(name:String) { this.name = name; }
}

class Dog extends Animal implements INamed {
    public function Dog(name:String) { super(name); }
    public function getName():String { return "dog " + name; }
}
