package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			try
			{
				trace("r2 " + m1(2));
			}
			catch(e:*)
			{
				trace("x2 " + e);
			}
			try
			{
				trace("r3 " + m1(1));
			}
			catch(e:*)
			{
				trace("x3 " + e);
			}
			trace("end");
		}

		public function m1(param1:int) : int
		{
			// the code at offset 65 was not printed: printed as a state machine
			var _state:int = 0;
			var _stack0:*;
			var e:*;
			states: for(;;)
			{
				switch(_state)
				{
				case 0:
					var _loc_2:int = -4 + param1;
					var _loc_3:int = 1;
					var _loc_4:int = 16;
					trace((("m1 b0 " + _loc_2) + " ") + _loc_3);
					if(_loc_2)
					{
						_state = 61; continue states;
					}
				case 35:
					trace((("m1 b1 " + _loc_2) + " ") + _loc_3);
					_loc_3++;
					_loc_3 = _loc_3 + _loc_3;
					_state = 89; continue states;
				case 61:
					try
					{
						_loc_4--;
						if(_loc_4 <= 0)
						{
							_state = 144; continue states;
						}
					}
					catch(_thrown:*)
					{
						_stack0 = _thrown;
						_state = 105; continue states;
					}
				case 75:
					try
					{
						trace((("m1 b6 " + _loc_2) + " ") + _loc_3);
					}
					catch(_thrown:*)
					{
						_stack0 = _thrown;
						_state = 105; continue states;
					}
				case 89:
					trace((("m1 b10 " + _loc_2) + " ") + _loc_3);
					return _loc_3;
				case 105:
					e = _stack0;
					trace("m1 h12 " + e);
					_loc_2 = e;
					_loc_2++;
					_state = 61; continue states;
				case 144:
					trace((("m1 fuel " + _loc_2) + " ") + _loc_3);
					return _loc_2;
				}
			}
		}
	}
}
