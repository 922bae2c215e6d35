// A three-level class chain: constructor order, initialisers seen by a virtual call from the base constructor, statics of the same name per level.
package {
    import flash.display.Sprite;
    import flash.utils.getQualifiedClassName;
    import flash.utils.getQualifiedSuperclassName;
    import zoo.Animal;
    import zoo.Bird;
    import zoo.Parrot;

    public class Test extends Sprite {
        public function Test() {
            var list:Array = [new Animal("cat"), new Bird("robin"), new Parrot("polly", "cracker")];
            trace("log", Animal.log.join(" | "));
            for each (var a:Animal in list) {
                trace(a.info(), a is Bird, a is Parrot, getQualifiedSuperclassName(a));
            }
            trace("kinds", Animal.KIND, Bird.KIND, Parrot.KIND);
            var p:Parrot = list[2];
            var b:Bird = p;
            trace("fly", b.fly(), b.sound());
            trace("names", getQualifiedClassName(b), b instanceof Animal, Object(b).constructor == Parrot);
            var birds:int = 0;
            for (var i:int = 0; i < list.length; i++) {
                if (list[i] is Bird && Bird(list[i]).fly().length > 10) {
                    birds++;
                }
            }
            trace("birds", birds);
        }
    }
}
