// EventDispatcher with a custom Event subclass: synchronous dispatch, listener priorities, preventDefault, removal, and a method listener keeping `this`.
package {
    import flash.display.Sprite;
    import flash.events.Event;
    import events.ScoreEvent;
    import events.Scoreboard;

    public class Test extends Sprite {
        private var seen:Array = [];

        public function Test() {
            var board:Scoreboard = new Scoreboard();
            board.addEventListener(ScoreEvent.CHANGED, onChanged);
            board.addEventListener(ScoreEvent.CHANGED, function (e:ScoreEvent):void {
                seen.push("first:" + e.points);
                if (e.total > 20) {
                    e.preventDefault();
                }
            }, false, 10);
            board.addEventListener(ScoreEvent.RESET, onReset);
            trace("add 5", board.add(5), board.value);
            trace("add 10", board.add(10), board.value);
            trace("add 50", board.add(50), board.value);
            trace("seen", seen.join(" "));
            trace("has", board.hasEventListener(ScoreEvent.CHANGED), board.hasEventListener("other"));
            board.reset();
            board.removeEventListener(ScoreEvent.CHANGED, onChanged);
            seen.length = 0;
            board.add(3);
            trace("after remove", seen.join(" "), board.value);
            var copy:Event = new ScoreEvent(ScoreEvent.CHANGED, 7, 8).clone();
            trace("clone", copy is ScoreEvent, ScoreEvent(copy).points, copy);
        }

        private function onChanged(e:ScoreEvent):void {
            seen.push("changed:" + e.points + "/" + e.total + (e.isDefaultPrevented() ? "!" : ""));
            trace("listener target", e.target is Scoreboard, e.type, this.seen.length);
        }

        private function onReset(e:Event):void {
            trace("reset", e.type, (e as ScoreEvent).total, e.currentTarget == e.target);
        }
    }
}
