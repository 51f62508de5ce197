-- Cubewright demo game: an island to walk, jump, drive and fly over.
-- The engine calls lua_onInitGame once, lua_loop every frame and
-- lua_onUninitGame at the end; lua_getNbObjects tells it how many script
-- object types the game has. Each type n is four functions, lua_load_n,
-- lua_manage_n, lua_draw_n and lua_unload_n, for the objects of that type
-- placed in world.dat.

-- Movement types as getPlayerMovementType numbers them.
local WALK, CAR, FLY = 0, 1, 2
local movementNames = {[0] = "walking", "driving", "flying", "standing still"}

-- The paved square around the origin has its top at y = 4: the player
-- starts a little above it and drops onto it.
local START_X, START_Y, START_Z = 0, 5, 0

-- The lowest regions of world.dat begin 16 units below the sea. A player
-- who goes below them (off the edge of the island's shelf, say) has nothing
-- left to land on and would fall for ever: it goes back to the square.
local WORLD_BOTTOM = -16

-- The haze at the horizon of the sky pictures, so that the fogged far
-- water meets the sky without a seam.
local HAZE_R, HAZE_G, HAZE_B = 200, 221, 238

local TITLE_MS = 5000   -- the title shows this long after the start
local HELP_MS = 15000   -- and the keys this long, unless H shows or hides them
local NOTICE_MS = 2500  -- how long "Game saved" and the like stay
local FOREVER = 2 ^ 52  -- milliseconds no game lasts

local title, bell, chime
local startTime
local helpUntil = 0
local notice, noticeUntil = nil, 0
local lastDrawMicroseconds = 0

-- Keys act once per press: getKey tells whether a key is held.
local held = {}
local function pressed(key)
  local down = getKey(key) == 1
  local wasDown = held[key]
  held[key] = down
  return down and not wasDown
end

-- Both cases of a letter, each followed every frame.
local function pressedEither(lower, upper)
  local a, b = pressed(lower), pressed(upper)
  return a or b
end

local function tell(text)
  notice = text
  noticeUntil = getTime() + NOTICE_MS
end

-- Switches to `movement` with `set`, or back to walking when already there.
local function toggleMovement(movement, set)
  if getPlayerMovementType() == movement then
    setPlayerMovementWalk()
  else
    set()
  end
end

-- Lower-case f and c steer the player (right and down), so the capitals
-- switch the movement.
local function handleKeys()
  local fly, car = pressed("F"), pressed("C")
  local save, load = pressedEither("k", "K"), pressedEither("l", "L")
  local help, ring = pressedEither("h", "H"), pressedEither("b", "B")
  -- The editor has keys of its own.
  if isEditorMode() == 1 then return end
  if fly then toggleMovement(FLY, setPlayerMovementFly) end
  if car then toggleMovement(CAR, setPlayerMovementCar) end
  if save then
    saveGame()
    tell("Game saved")
  end
  if load then
    loadGame()
    tell("Saved game loaded")
  end
  if help then
    if getTime() < helpUntil then helpUntil = 0 else helpUntil = FOREVER end
  end
  if ring then
    playSound(bell)
    addToGlobalVar("rings", 1)
  end
end

function lua_onInitGame()
  title = load2DSprite("title.png")
  bell = loadSound("sound/bell.wav")
  chime = loadSound("sound/chime.wav")
  playSound(chime)
  setFogColor(HAZE_R, HAZE_G, HAZE_B)
  setPlayerPosition(START_X, START_Y, START_Z)
  -- Behind the player, a little above, looking along -z over the square.
  setCameraAngleAndDistance(-10, 0, 34)
  startTime = getTime()
  helpUntil = startTime + HELP_MS
  print("demo started")
end

function lua_getNbObjects()
  return 1
end

-- Script object type 0: a gem hovering over the ground. The player picks it
-- up by coming close: it is counted in the global variable "gems", chimes
-- and rises into the sky. Its model is loaded while any gem is near the
-- camera, and freed when none is.
local gemModel
local gemPickupDistance = 6
local gemRiseSpeed = 40  -- world units a second
local gemRiseHeight = 80

function lua_load_0()
  gemModel = load3DModel("obj_objects/gem.obj")
end

function lua_unload_0()
  unload3DModel(gemModel)
  gemModel = nil
end

-- A gem's first local variable is how far it has risen: 0 until picked up.
function lua_manage_0()
  local risen = getObjectLocalVariable1()
  if risen == 0 and getDistanceToPlayer() < gemPickupDistance then
    addToGlobalVar("gems", 1)
    playSound(chime)
    risen = 0.001
  end
  if risen > 0 and risen < gemRiseHeight then
    local step = gemRiseSpeed * getPeriodDuration() / 1000000
    local x, y, z = getCurrentObjectPosition()
    setCurrentObjectPosition(x, y + step, z)
    setObjectLocalVariable1(risen + step)
  end
end

-- Drawn where the gem is, turning once every 3.6 seconds. While a gem is
-- drawn the current object is the one managed last, not the gem drawn, so
-- all gems turn together on the clock.
function lua_draw_0()
  rotatePosition(0, getTime() % 3600 / 10, 0)
  draw3DModel(gemModel)
end

-- A number with one decimal (Lua's % floors, also below zero).
local function oneDecimal(v)
  local tenths = v * 10 + 0.5
  return (tenths - tenths % 1) / 10
end

-- Text with a dark shadow, readable over sky and grass alike.
local function shadowedText(text, x, y)
  setColor(0, 0, 0, 160)
  drawText(text, x + 2, y + 2)
  setColor(255, 255, 255, 255)
  drawText(text, x, y)
end

local function drawOverlay(width, height)
  local x, y, z = getPlayerPosition()
  shadowedText("x " .. oneDecimal(x) .. "   y " .. oneDecimal(y) .. "   z " .. oneDecimal(z), 16, 10)
  shadowedText(movementNames[getPlayerMovementType()] .. "   (F fly, C drive)", 16, 44)
  shadowedText("world drawn in " .. oneDecimal(lastDrawMicroseconds / 1000) .. " ms", 16, 78)
  shadowedText("bell rung " .. getGlobalVar("rings") .. " times", width - 300, 10)
  shadowedText("gems " .. getGlobalVar("gems"), width - 300, 44)
  if getTime() < helpUntil then
    shadowedText("Arrows or E D S F walk, Space jumps, O P zoom", 16, height - 80)
    shadowedText("K saves, L loads, B rings, H hides this, Esc: menu", 16, height - 46)
  end
  if notice ~= nil and getTime() < noticeUntil then shadowedText(notice, width / 2 - 100, height / 2 + 60) end
end

function lua_loop()
  handleKeys()
  local _, playerY = getPlayerPosition()
  if playerY < WORLD_BOTTOM then setPlayerPosition(START_X, START_Y, START_Z) end
  clearBackground()
  lastDrawMicroseconds = draw3DWorld()
  draw2DWorld()
  local width, height = getWindowSize()
  if getTime() - startTime < TITLE_MS then
    setColor(255, 255, 255, 255)
    draw2DSprite(title, (width - 512) / 2, 110)
  end
  -- The editor writes its own counters where the overlay stands.
  if isEditorMode() == 0 then drawOverlay(width, height) end
  setColor(255, 255, 255, 255)
end

-- What the script loaded it unloads here: the engine checks at shutdown
-- that no sprite is left.
function lua_onUninitGame()
  unload2DSprite(title)
  print("rang the bell " .. getGlobalVar("rings") .. " times")
end
